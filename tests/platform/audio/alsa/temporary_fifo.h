// A FIFO under the test's temporary folder, removed at the end: the other end of ALSA's file
// plugin, which a test reads, stops reading, or never opens.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace rodev::testing {

struct TemporaryFifo {
  explicit TemporaryFifo(const std::string& name)
      : path(::testing::TempDir() + "rodev_" + name + "_" + std::to_string(::getpid()) + ".fifo") {
    std::remove(path.c_str());
    made = ::mkfifo(path.c_str(), 0600) == 0;
  }
  ~TemporaryFifo() { std::remove(path.c_str()); }
  TemporaryFifo(const TemporaryFifo&) = delete;
  TemporaryFifo& operator=(const TemporaryFifo&) = delete;
  // The ALSA device that writes the raw stream into it.
  std::string alsa_device() const { return "file:'" + path + "',raw"; }

  std::string path;
  bool made;
};

}  // namespace rodev::testing
