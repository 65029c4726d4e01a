// The page model of the printed reports, in one place: the title block, the
// line counter a report keeps against its page length, the page break with
// its eject and "PAGE n", and the headings written again after it. On a
// report file a page break writes nothing: the headings stand there once.
// Invariant: the page number starts at 1 and grows by one at each break; the
// line counter is that of the page being written.
#pragma once

#include <functional>
#include <string_view>

#include "reports/report_writer.h"

namespace reports {

// What a titled page break puts after the report title, before the number.
inline constexpr std::string_view kPageTitleSuffix = "   PAGE";

// What a printer page break writes before the report's headings.
enum class PageBreak {
  // normal pitch, line end; page eject, line end; "PAGE n" at column 37
  kPitchEjectPage,
  // line end; page eject, line end; "PAGE n" at column 37
  kLineEjectPage,
  // page eject, normal pitch, line end; "PAGE n" at column 37
  kEjectPitchPage,
  // line end; page eject, normal pitch, line end; "  PAGE n" left open for
  // the headings to go on in the same line
  kLineEjectPitchOpenPage,
  // normal pitch, line end; page eject, line end; the page title (the
  // report title with "   PAGE" after it, two columns right of centred) and
  // the number
  kPitchEjectTitledPage,
};

// A report's page length and where its pages break, as named values.
struct PageLayout {
  int first_page_lines;  // the line counter when the first page's body begins
  int page_lines;        // the line counter after a later page's headings
  int first_page_limit;  // a page is full when the line counter is above its limit
  int page_limit;
  PageBreak page_break;
};

class Pager {
 public:
  // headings writes what stands at the top of every page below the title
  // block, or below the page break of a later page.
  Pager(ReportWriter& w, const PageLayout& layout, std::function<void()> headings);

  // The title block (normal pitch and a line end, the title centred on 80
  // columns, or shift columns right of that), then the first page's headings.
  void Begin(std::string_view title, int shift = 0);

  // True when the page has no room for a line that takes more lines beyond
  // the one being counted: the line counter plus more is above the limit.
  bool Full(int more = 0) const { return lines_ + more > Limit(); }
  // Counts lines written on the page.
  void Count(int lines = 1) { lines_ += lines; }
  // A body line is to follow: a full page is ended first.
  void Fit(int more = 0) {
    if (Full(more)) NextPage();
  }
  // Starts the next page: page number + 1, the line counter at the top of a
  // page; on a printer the page break and the headings (true), on a report
  // file nothing written (false).
  bool NextPage();

  int Page() const { return page_; }
  int Lines() const { return lines_; }

 private:
  int Limit() const { return page_ == 1 ? layout_.first_page_limit : layout_.page_limit; }

  ReportWriter& w_;
  PageLayout layout_;
  std::function<void()> headings_;
  std::string title_;  // the title of Begin, for a titled page break
  int page_ = 1;
  int lines_;
};

}  // namespace reports
