// A console on the simulated platform, and a compact way to write key sequences.
//
// Key scripts are the characters to type, with named keys in angle brackets: <left>,
// <right>, <home>, <end>, <ins>, <del>, <bs>, <tab>, <esc>, <enter>, <cl> and <cr> (Ctrl+Left
// and Ctrl+Right), <ce> (Ctrl+End), <up>, <down>, <pgup>, <pgdn>, <f1>, <f10>, <^c> (Ctrl+C)
// <^a> (Ctrl+A) and <refused> (a character the clock cannot show).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"

namespace rodev::testing {

// The key texts that `script` stands for.
inline std::vector<std::string> key_texts(const std::string& script) {
  static const std::map<std::string, std::string> named = {
      {"left", keys::scan(keys::left)},        {"right", keys::scan(keys::right)},
      {"home", keys::scan(keys::home)},        {"end", keys::scan(keys::end)},
      {"ins", keys::scan(keys::insert)},       {"del", keys::scan(keys::del)},
      {"cl", keys::scan(keys::ctrl_left)},     {"cr", keys::scan(keys::ctrl_right)},
      {"ce", keys::scan(keys::ctrl_end)},      {"up", keys::scan(keys::up)},
      {"down", keys::scan(keys::down)},        {"pgup", keys::scan(keys::page_up)},
      {"pgdn", keys::scan(keys::page_down)},   {"f1", keys::scan(keys::f1)},
      {"f10", keys::scan(keys::f10)},          {"bs", keys::character(keys::backspace)},
      {"tab", keys::character(keys::tab)},     {"esc", keys::character(keys::escape)},
      {"enter", keys::character(keys::enter)}, {"^c", keys::character(keys::ctrl_c)},
      {"^a", std::string(1, '\x01')},          {"refused", keys::scan(keys::refused)},
  };
  std::vector<std::string> result;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const std::size_t close = script.find('>', i);
    if (script[i] == '<' && close != std::string::npos) {
      const auto found = named.find(script.substr(i + 1, close - i - 1));
      if (found != named.end()) {
        result.push_back(found->second);
        i = close;
        continue;
      }
    }
    result.push_back(std::string(1, script[i]));
  }
  return result;
}

// Names a parameterised case after its `name` field.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

struct ConsoleBench {
  SimPlatform sim{0};
  Console console{sim.terminal};

  // Puts the keys of `script` into the keyboard buffer, as if typed ahead.
  void type_ahead(const std::string& script) {
    for (std::string& key : key_texts(script)) console.keyboard().push_back(std::move(key));
  }
  // Text of `length` cells of `row` from `column`.
  std::string text_at(int row, int column, int length) const {
    return console.cells().row_text(row).substr(static_cast<std::size_t>(column - 1),
                                                static_cast<std::size_t>(length));
  }
  // Fills every row with its own letter (row 1 'A', row 2 'B', ...) in colours 7 on 0.
  void fill_rows_with_letters() {
    for (int row = 1; row <= CellGrid::rows; ++row) {
      console.move_cursor(row, 1);
      console.write_text(std::string(80, static_cast<char>('A' + row - 1)), false);
    }
  }
  int beeps() const { return sim.world.beeps; }
};

}  // namespace rodev::testing
