// The main loop: menu, the rule for an empty stock file, and the dispatch of
// each choice to its procedure, until the choice 61 (exit).
#pragma once

#include "program.h"

namespace shell {

// Runs until the user chooses 61; the caller then runs the exit sequence.
void RunMainLoop(Program& p);

// True for the choices that work while the stock file is empty.
bool WorksWithoutStocks(int choice);

}  // namespace shell
