// `tavrel check`: reads every data file of the current directory, writing
// nothing, and lists each problem it finds on one line naming the security
// and the file. The figures of each main record are compared with its logs
// replayed in file order through the program's own update arithmetic.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace shell {

// Exit 0 when nothing is found (one line with the securities and logs
// checked), 1 when problems are found, 2 when the directory cannot be read
// or a full-screen TAVREL holds it. "--quiet" prints nothing on stdout.
int RunCheck(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace shell
