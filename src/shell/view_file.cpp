#include "shell/view_file.h"

#include "console/viewer.h"
#include "host/directory.h"
#include "host/system.h"
#include "reports/printer_select.h"
#include "dialogs/report_output.h"

namespace shell {

bool LocateViewedFile(const Program& p, std::string& path) {
  if (!host::HostPath(p.report.expanded_file_spec, path)) return false;
  if (host::IsRegularFile(path)) return true;
  if (!p.report.documentation_mode) return false;
  // No copy of the manual here: the one installed with the program.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || !host::IsCurrentDirectory(path.substr(0, slash))) return false;
  const std::string dir = host::ProgramDirectory();
  if (dir.empty()) return false;
  const std::string installed = dir + (dir.back() == '/' ? "" : "/") + "TAVREL.DOC";
  if (!host::IsRegularFile(installed)) return false;
  path = installed;
  return true;
}

void ViewFile(Program& p, bool documentation) {
  reports::ReportOutput& r = p.report;
  r.documentation_mode = documentation;
  console::ViewerLinks links;
  links.documentation_mode = documentation;
  links.report_file_name = &r.report_file_name;
  links.documentation_file_spec = &r.documentation_file_spec;
  links.enter_file_name = [&p](int16_t& status) {
    reports::EnterFileName(p, status);
    return !p.report.report_abort;
  };
  links.locate_file = [&p](std::string& path) { return LocateViewedFile(p, path); };
  links.close_report_channel = [&r] { reports::CloseReportChannel(r); };
  links.reopen_report_channel = [&r] {
    // A report file that cannot be opened again clears the open flag, so
    // the next report opens REPORT.RPT and says so if that fails too.
    std::string error;
    reports::ReopenReportChannel(r, error);
  };
  console::ViewTextFile(p.con, links);
  r.documentation_mode = false;
}

}  // namespace shell
