// A strict reader of RFC 4180 CSV for tests: rows ended by CR LF, fields
// separated by commas, quoted fields with doubled quotes. A malformed text
// (a bare LF, a quote inside an unquoted field, text after a closing quote)
// fails the test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

using CsvRows = std::vector<std::vector<std::string>>;

inline CsvRows ParseCsv(const std::string& text) {
  CsvRows rows;
  std::vector<std::string> row;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      for (;; ++i) {
        if (i >= text.size()) {
          ADD_FAILURE() << "unterminated quote";
          return rows;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += text[i];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r') {
        if (text[i] == '"' || text[i] == '\n') {
          ADD_FAILURE() << "stray quote or line feed at " << i;
          return rows;
        }
        field += text[i++];
      }
    }
    if (i < text.size() && text[i] == ',') {
      row.push_back(field);
      field.clear();
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      i += 2;
      continue;
    }
    ADD_FAILURE() << "row not ended by CR LF at " << i;
    return rows;
  }
  if (!row.empty() || !field.empty()) ADD_FAILURE() << "last row not ended by CR LF";
  return rows;
}

}  // namespace testing_support
