// The almanac command: the panel painted into an off-screen console and read back row by row,
// so that the printed lines are exactly what the clock face shows.
#include "core/almanac_command.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "platform/calendar.h"
#include "screen/clock_face.h"
#include "screen/console.h"
#include "state/colour_scheme.h"

namespace rodev {
namespace {

// A terminal with no screen and no keyboard: the console only needs somewhere to draw.
class OffScreenTerminal final : public Terminal {
 public:
  void attach_screen(const CellGrid&) override {}
  std::int64_t monotonic_ns() override { return 0; }
  std::int64_t tick_origin_ns() override { return 0; }
  void wait(const WaitRequest&, KeyBuffer&) override {}
  void wake() override {}
  void beep() override {}
  void release() override {}
  void reclaim() override {}
};

// Why `text` is not a date mm-dd-yyyy in a year the clock can be set to; empty when it is one.
std::string date_problem(std::string_view text) {
  const std::optional<CalendarDate> date = read_date_text(text);
  if (!date) return "not a date mm-dd-yyyy";
  if (!is_real_date(*date)) return "no such date";
  if (!is_settable_year(date->year)) {
    return "the year must be from " + std::to_string(first_settable_year) + " to " +
           std::to_string(last_settable_year);
  }
  return {};
}

// Why `text` is not a time hh:mm:ss on the 24-hour clock; empty when it is one.
std::string time_problem(std::string_view text) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return "not a time hh:mm:ss";
  for (const std::size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!digit(i)) return "not a time hh:mm:ss";
  }
  const auto number = [&](std::size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  if (!is_time_of_day(number(0), number(3), number(6))) return "no such time";
  return {};
}

// Cells of `row` from `column` to the end of the row, without the trailing blanks.
std::string text_from(const CellGrid& grid, int row, int column) {
  std::string text = grid.row_text(row).substr(static_cast<std::size_t>(column - 1));
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Paints the face for `almanac` off screen and prints each panel line as it shows there.
void print_panel(const Almanac& almanac, const AlmanacTables& tables, std::ostream& out) {
  OffScreenTerminal terminal;
  Console console(terminal);
  paint_clock_face(console, colour_scheme_1, almanac, tables);
  for (const AlmanacPanelLine& line : almanac_panel_lines(almanac, tables)) {
    out << text_from(console.cells(), line.row, line.column) << '\n';
  }
}

}  // namespace

int run_almanac_command(const std::vector<std::string>& args, const ClockReading& now,
                        std::ostream& out, std::ostream& err) {
  if (args.size() > 2) {
    err << "rodev-ezavu: --almanac takes at most a date mm-dd-yyyy and a time hh:mm:ss\n";
    return 2;
  }
  const std::string date_text = args.empty() ? now.date_text : args[0];
  const std::string time_text = args.empty()       ? now.time_text
                                : args.size() == 2 ? args[1]
                                                   : "00:00:00";
  if (std::string problem = date_problem(date_text); !problem.empty()) {
    err << "rodev-ezavu: --almanac: " << date_text << ": " << problem << '\n';
    return 2;
  }
  if (args.size() == 2) {
    if (std::string problem = time_problem(time_text); !problem.empty()) {
      err << "rodev-ezavu: --almanac: " << time_text << ": " << problem << '\n';
      return 2;
    }
  }
  const AlmanacTables& tables = load_almanac_tables();
  Almanac almanac;
  compute_almanac(almanac, tables, date_text, time_text);
  print_panel(almanac, tables, out);
  return 0;
}

}  // namespace rodev
