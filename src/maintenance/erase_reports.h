// Erasing old report files (*.RPT) from a directory the user chooses: all at
// once or one by one. Invariant: only ordinary files (not links, not
// directories) whose short names match *.RPT, directly in the one directory
// the typed path names once expanded, are ever deleted, whatever the
// path holds; the report file being written to is closed first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Program;

namespace maintenance {

// Menu choice 54.
void EraseReportFiles(Program& p);

// The report files an erase of the expanded path ("C:\...\*.RPT")
// would offer, in directory order, and the file system directory they are in.
std::vector<std::string> ReportFilesToErase(const std::string& expanded, std::string& directory);

// Status of a path for erasing: 0 with its expansion in expanded,
// kPathNotRpt when it does not end in "*.RPT", kPattern when it does but
// asks for only some of them ("A*.RPT"), else the status of ExpandFileSpec.
inline constexpr int16_t kPathNotRpt = -2;
inline constexpr int16_t kPattern = -3;
int16_t CheckErasePath(const std::string& spec, std::string& expanded);

}  // namespace maintenance
