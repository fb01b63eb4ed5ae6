// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/reply.h"

#include "platform/text_number.h"

namespace screen {

namespace {

// Cuts a typed line down to the one field a prompt acts on, and reads such a field as a number or
// a yes. Trailing blanks are kept, so "Y " is not an exact yes.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string field_reply(std::string_view typed) {
  std::string_view s = skip_blanks(typed);
  if (!s.empty() && s.front() == '"') {
    s.remove_prefix(1);
    // Without a closing quote, find gives npos and the rest is taken.
    return std::string(s.substr(0, s.find('"')));
  }
  return std::string(s.substr(0, s.find(',')));
}

long long whole_number_reply(std::string_view reply) {
  return platform::leading_whole_number(reply);
}

bool is_exact_yes(std::string_view reply) {
  return reply == "Y" || reply == "y";
}

bool starts_with_yes(std::string_view reply) {
  return !reply.empty() && (reply.front() == 'Y' || reply.front() == 'y');
}

}  // namespace screen
