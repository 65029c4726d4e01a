// The program-wide state: one instance lives in main(), and every test builds
// its own. Each part is a plain struct declared by its own subsystem; this
// header includes only those state headers, never their procedures.
#pragma once

#include "store/store.h"

struct Program {
  store::StoreState store;
};
