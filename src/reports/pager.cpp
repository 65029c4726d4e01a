/*
 * Writes a report's title block and its printer page breaks while keeping the page number and line
 * counter. Begin stores the title that a titled break repeats, so it has to run before NextPage.
 * The headings callback runs last in both, below what they wrote.
 */
#include "reports/pager.h"

#include <string>
#include <utility>

#include "program.h"

namespace reports {

namespace {

constexpr int kPageNumberColumn = 37;

}  // namespace

Pager::Pager(ReportWriter& w, const PageLayout& layout, std::function<void()> headings)
    : w_(w), layout_(layout), headings_(std::move(headings)), lines_(layout.first_page_lines) {}

void Pager::Begin(std::string_view title, int shift) {
  title_ = std::string(title);
  w_.NormalPitch().EndLine();
  w_.Text(40 - int(title.size()) / 2 + shift, title).EndLine();
  if (headings_) headings_();
  lines_ = layout_.first_page_lines;
}

bool Pager::NextPage() {
  // The page number and counter move on before the printer check, so a report file is still
  // counted in pages.
  ++page_;
  lines_ = layout_.page_lines;
  if (!w_.ToPrinter()) return false;
  switch (layout_.page_break) {
    case PageBreak::kPitchEjectPage:
      w_.NormalPitch().EndLine();
      w_.PageEject().EndLine();
      w_.Text(kPageNumberColumn, "PAGE").Integer(page_).EndLine();
      break;
    case PageBreak::kLineEjectPage:
      w_.EndLine();
      w_.PageEject().EndLine();
      w_.Text(kPageNumberColumn, "PAGE").Integer(page_).EndLine();
      break;
    case PageBreak::kEjectPitchPage:
      w_.PageEject().NormalPitch().EndLine();
      w_.Text(kPageNumberColumn, "PAGE").Integer(page_).EndLine();
      break;
    case PageBreak::kLineEjectPitchOpenPage:
      w_.EndLine();
      w_.PageEject().NormalPitch().EndLine();
      w_.Text("  PAGE").Integer(page_);
      break;
    case PageBreak::kPitchEjectTitledPage: {
      w_.NormalPitch().EndLine();
      w_.PageEject().EndLine();
      const std::string title = title_ + std::string(kPageTitleSuffix);
      // A 20-character title grows to 27 with the suffix and starts at column 40 - 13 + 2 = 29.
      w_.Text(40 - int(title.size()) / 2 + 2, title).Integer(page_).EndLine();
      break;
    }
  }
  if (headings_) headings_();
  return true;
}

}  // namespace reports
