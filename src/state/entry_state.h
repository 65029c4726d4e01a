// What the entry forms keep for the whole run: the previous transaction
// date, offered as a shortcut at the start of later new transactions.
#pragma once

#include "store/records.h"

namespace entry {

struct EntryState {
  store::PackedDate previous_transaction_date;  // 0 until a date is accepted in modes 2 and 3
};

}  // namespace entry
