// The figures the transaction form proposes and checks: the basis of a
// purchase or sale, the profit or loss of a sale, the oversell check, the
// amounts a type does not use and the dividend half of a reinvestment.
// Invariant: every formula is evaluated left to
// right in double from the stored values (commission, other costs and basis
// per share as the singles they are stored as), so results are bit-exact.
#pragma once

#include <string>
#include <string_view>

#include "store/records.h"

struct Program;

namespace book {

// Single-precision constants widened to double, as the comparisons use them.
inline constexpr double kOversellTolerance = double(0.00001f);
inline constexpr double kProfitLossZeroBand = double(0.005f);

// The picture of the amounts of the form (basis, profit/loss, dividend).
inline constexpr std::string_view kAmountPicture = "########.##";

// Returns the number a typed amount text stands for: blanks are skipped
// wherever they stand, then an optional minus sign, digits and at most one
// decimal point; the first other character ends the number. A text without
// digits is 0.
double ValueOfText(std::string_view text);

// Returns the basis proposal: for a BUY (commission + other costs) + price x
// shares, for a SELL the stock's basis per share x shares; 0 for the other
// types, which get no proposal.
double ProposeBasis(const store::LogRecord& log, const store::StockRecord& stock);

// Returns the proposal as the basis field shows it, "########.##" at full
// width; it begins with "%" when the proposal does not fit.
std::string ProposalText(double proposal);

// Returns false when the proposal does not fit the basis field (100,000,000
// or more, -10,000,000 or less once rounded to cents): the amount error.
bool BasisProposalFits(double proposal);

// Returns a sale's net proceeds: shares x price - commission - other costs.
double SaleProceeds(const store::LogRecord& log);

// Returns the profit/loss proposal of a sale: (shares x price) - commission
// - other costs - basis, with the basis already in the log; a result closer
// to 0 than the zero band is 0.
double ProposeProfitLoss(const store::LogRecord& log);

// Returns true when the form must refuse the shares of a SELL or DISPOSE
// and ask for them again: only in mode 2 (new transactions of an existing
// security), when the shares exceed the shares owned by more than the
// oversell tolerance. False for every other mode and type.
bool CheckOversell(int mode, const store::LogRecord& log, const store::StockRecord& stock);

// Returns the hint shown at row 24, column 20 while the shares of a SELL or
// DISPOSE are typed in modes 2 and 3: the shares owned at the picture's
// full width, then " Shares Currently Owned".
std::string SharesOwnedHint(const store::StockRecord& stock);

// Returns true when a typed shares, price, profit/loss or dividend amount is
// above the amount limit (negative amounts are not limited).
bool AboveAmountLimit(const Program& p, double amount);

// When the form clears the amounts a type does not use: on reaching the
// shares row (which types 5 to 8 pass without input) and when a type is
// chosen.
enum class ClearMoment { kSharesRow, kTypeChosen };

// Which fields ClearUnusedFields set to 0 (or, for the category, to a space),
// so that the form blanks them on the screen and empties their texts.
struct ClearedFields {
  bool shares = false;
  bool commission = false;
  bool other_costs = false;
  bool basis = false;
  bool profit_or_dividend = false;
  bool category = false;
};

// Clears in the log the amounts its type does not use and returns which.
// At the shares row: types 5 to 8 lose shares, commission and other costs;
// 7 and 8 also the basis; 5, 6 and 7 also the profit/loss. When a type is
// chosen: a change away from CASH DIVIDEND (dividend_labels_shown) or to it
// clears the profit/loss or amount and the category; BUY and RECEIVE lose a
// non-zero profit/loss.
ClearedFields ClearUnusedFields(store::LogRecord& log, ClearMoment moment,
                                bool dividend_labels_shown);

// Returns the CASH DIVIDEND half of a dividend reinvestment: a cleared log
// with the purchase's date, type 8, category "O" and as its amount the value
// of the purchase's basis text as the basis field showed it.
store::LogRecord ReinvestmentDividend(store::PackedDate purchase_date,
                                      std::string_view purchase_basis_text);

}  // namespace book
