/*
 * Computes the form's figures from a log, a stock or a typed text, keeping no state between calls.
 * ClearUnusedFields alone changes the log it is given; the other functions return their result and
 * leave the caller to store it. Order matters for a sale: ProposeProfitLoss subtracts log.basis,
 * so the basis has to be settled first. Whether a basis fits is judged on the text ProposalText
 * makes, so the check and the field agree on rounding.
 */
#include "book/calc.h"

#include <charconv>
#include <cmath>

#include "console/format.h"
#include "program.h"

namespace book {

// Copies the accepted characters into number and converts that: "1 234.50x" gives 1234.5, "12-3"
// gives 12 because a minus counts only at the front, and "-" or "." alone gives 0.
double ValueOfText(std::string_view text) {
  std::string number;
  bool digits = false;
  bool point = false;
  for (char ch : text) {
    if (ch == ' ') continue;
    if (ch == '-' && number.empty()) {
      number += ch;
    } else if (ch >= '0' && ch <= '9') {
      number += ch;
      digits = true;
    } else if (ch == '.' && !point) {
      number += ch;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  double value = 0;
  // from_chars ignores the locale and leaves value at 0 when the number is out of a double's
  // range.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

double ProposeBasis(const store::LogRecord& log, const store::StockRecord& stock) {
  switch (log.type) {
    case store::kBuy: {
      // Separate statements, so that no compiler fuses the product into the
      // sum (a fused multiply-add rounds once and changes the last bits).
      const double costs = double(log.commission) + double(log.other_costs);
      const double cost_of_shares = log.price * log.shares;
      return costs + cost_of_shares;
    }
    case store::kSell:
      return double(stock.basis_per_share) * log.shares;
    default:
      return 0;
  }
}

std::string ProposalText(double proposal) {
  return console::FormatPicture(kAmountPicture, proposal);
}

bool BasisProposalFits(double proposal) {
  return ProposalText(proposal).front() != '%';
}

double SaleProceeds(const store::LogRecord& log) {
  const double gross = log.shares * log.price;
  return gross - double(log.commission) - double(log.other_costs);
}

double ProposeProfitLoss(const store::LogRecord& log) {
  const double proceeds = log.shares * log.price;
  const double proposal = proceeds - double(log.commission) - double(log.other_costs) - log.basis;
  // The band absorbs what single precision leaves over: 100 shares at 12.5 with commission 9.95,
  // other costs 1 and basis 1239.05 come to about 0.0000002, which is returned as 0.
  return std::fabs(proposal) < kProfitLossZeroBand ? 0.0 : proposal;
}

bool CheckOversell(int mode, const store::LogRecord& log, const store::StockRecord& stock) {
  if (mode != 2) return false;
  if (log.type != store::kSell && log.type != store::kDispose) return false;
  // With 100 shares owned, 100.000005 passes and 100.0001 is refused.
  return log.shares - stock.shares_owned > kOversellTolerance;
}

std::string SharesOwnedHint(const store::StockRecord& stock) {
  return console::FormatPicture("#########.####", stock.shares_owned) + " Shares Currently Owned";
}

bool AboveAmountLimit(const Program& p, double amount) {
  return amount > p.tables.amount_limit;
}

ClearedFields ClearUnusedFields(store::LogRecord& log, ClearMoment moment,
                                bool dividend_labels_shown) {
  ClearedFields cleared;
  const int type = log.type;
  if (moment == ClearMoment::kSharesRow) {
    // The range test relies on the constants from kIncreaseBasis to kCashDividend being
    // consecutive.
    if (type < store::kIncreaseBasis || type > store::kCashDividend) return cleared;
    log.shares = 0;
    log.commission = 0;
    log.other_costs = 0;
    cleared.shares = cleared.commission = cleared.other_costs = true;
    if (type == store::kEnterData || type == store::kCashDividend) {
      log.basis = 0;
      cleared.basis = true;
    }
    if (type != store::kCashDividend) {
      log.profit_or_dividend = 0;
      cleared.profit_or_dividend = true;
    }
    return cleared;
  }
  // A change between CASH DIVIDEND and another type: the amount and the
  // category mean something else on either side.
  if ((type == store::kCashDividend) != dividend_labels_shown) {
    log.profit_or_dividend = 0;
    log.category.Clear();
    cleared.profit_or_dividend = cleared.category = true;
  }
  // Reported only when an amount was really there; after the branch above it is already 0 and this
  // does nothing.
  if ((type == store::kBuy || type == store::kReceive) && log.profit_or_dividend != 0) {
    log.profit_or_dividend = 0;
    cleared.profit_or_dividend = true;
  }
  return cleared;
}

store::LogRecord ReinvestmentDividend(store::PackedDate purchase_date,
                                      std::string_view purchase_basis_text) {
  store::LogRecord dividend;
  dividend.date = purchase_date;
  dividend.type = store::kCashDividend;
  dividend.profit_or_dividend = ValueOfText(purchase_basis_text);
  dividend.category.Set("O");
  return dividend;
}

}  // namespace book
