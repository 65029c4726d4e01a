// Number and date formatting. A picture such as "$$#,###,###.##" fixes the
// field width, the decimals, the thousands commas, a floating dollar sign and
// a literal suffix ("_%"); a number too wide for its field is written whole
// behind a "%". Invariant: every double, NaN and infinities included, gives a
// text of at least the picture's width plus its suffix.
#pragma once

#include <string>
#include <string_view>

#include "store/records.h"

namespace console {

// The number formatted by the picture, right-aligned at the picture's full
// width (or "%" and the whole text on overflow), then the suffix. Exact
// half-way values round away from zero; a number that rounds to zero shows
// no minus sign; NaN and infinities show as "?".
std::string FormatPicture(std::string_view picture, double x);

// FormatPicture without the leading spaces.
std::string FormatNumber(std::string_view picture, double x);

// A number made to fit `room` characters, so that the item after it keeps
// its column: FormatPicture (or FormatNumber when trimmed), as it is when it
// fits; an overflow that does not fit is rounded to whole units ("%" and the
// digits without the decimals), and one that still does not fit becomes "%"
// marks over the room.
std::string FitPicture(std::string_view picture, double x, size_t room, bool trimmed = false);

// An integer as the screens write it without a picture: a blank in front of
// a number that is not negative, the minus sign in that place otherwise.
std::string IntegerText(long long n);

// "MM/DD/YYYY" from a packed date; a damaged month or day (up to 16 or 32)
// is shown as its number.
std::string FormatDate(store::PackedDate d);

}  // namespace console
