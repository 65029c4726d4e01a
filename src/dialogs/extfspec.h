// Module EXTFSPEC: checks a file specification typed by the user and expands
// it to drive, full path, name and extension ("C:\DATA\REPORT.RPT"), names
// cut to 8 characters and extensions to 3. The current drive and directory
// are the same after every call as before it.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

// Status of an expansion.
inline constexpr int16_t kSpecAccepted = 0;
inline constexpr int16_t kSpecUnacceptable = -1;
inline constexpr int16_t kSpecDriveNotAvailable = 1;
inline constexpr int16_t kSpecNoSuchDirectory = 2;

// A path that names a directory expands to that directory followed
// by "*.*"; a name without a dot gets the default extension. Status -1 leaves
// expanded as far as it had got (empty when the text itself is refused).
void ExpandFileSpec(const std::string& spec, const std::string& default_extension,
                    std::string& expanded, int16_t& status);

}  // namespace dialogs
