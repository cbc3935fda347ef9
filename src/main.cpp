// rodev-ezavu: a full-screen desk clock for an 80x25 colour text terminal.
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "almanac/almanac_tables.h"
#include "core/almanac_command.h"
#include "core/program.h"
#include "core/start_up.h"
#include "core/switches.h"
#include "platform/audio/alsa/alsa_device.h"
#include "platform/audio/driver_factory.h"
#include "platform/audio/pulse/pulse_device.h"
#include "platform/clock_texts.h"
#include "platform/os/real_clock.h"
#include "platform/os/real_random.h"
#include "platform/os/signal_endings.h"
#include "platform/os/user_shell.h"
#include "platform/terminal/real_terminal.h"
#include "screen/console.h"
#include "sound/tune_player.h"

namespace {

constexpr const char* usage_text =
    "Usage: rodev-ezavu [NC] [NT]\n"
    "       rodev-ezavu --almanac [mm-dd-yyyy [hh:mm:ss]]\n"
    "       rodev-ezavu -h | --help | --version\n"
    "\n"
    "A full-screen desk clock for an 80x25 colour terminal on Linux: time, date, an\n"
    "almanac of the moon, quotations, quarter chimes and hour strokes, an alarm.\n"
    "\n"
    "  NC          no start-up tune, chimes, hour strokes or midnight notice\n"
    "  NT          no tick each second and no minute beep\n"
    "  --almanac   print the almanac for now, or for the date (and time) given\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and the licence, and exit\n"
    "\n"
    "Any key opens the menu; Escape quits.\n"
    "Settings: RODEV_EZAVU_CLOCK=system|private,\n"
    "  RODEV_EZAVU_SOUND=on|off|bell (any case; on: the sound server, else ALSA;\n"
    "  off: no sound and no bell; bell: the terminal's bell for the tunes' notes),\n"
    "  RODEV_EZAVU_AUDIO_DEVICE (an ALSA device, used instead of the sound server).\n"
    "See rodev-ezavu(1).\n";

constexpr const char* version_text =
    "rodev-ezavu " RODEV_VERSION
    "\n"
    "Copyright the Rodev Ezavu developers; free software under the MIT licence.\n";

// How the full-screen clock ended: the exit status, a line for stderr, or a signal to end by.
struct ClockEnd {
  int status = 0;
  std::string reason;
  int signal_number = 0;
};

// How the exception being handled ends the clock. Whatever went wrong, the terminal has been
// given back by the time the reason is reported.
ClockEnd end_of_current_exception() {
  try {
    throw;
  } catch (const rodev::BreakPressed&) {
    // Ctrl+C ends the clock as it ends any program: by SIGINT, so a script stops too.
    return ClockEnd{128 + SIGINT, {}, SIGINT};
  } catch (const rodev::ProgramEnding& ending) {
    return ClockEnd{ending.exit_status, ending.reason, ending.signal_number};
  } catch (const std::exception& failure) {
    return ClockEnd{1, failure.what()};
  } catch (...) {
    return ClockEnd{1, "stopped by an unexpected error"};
  }
}

// Runs the clock in the terminal `terminal` until it ends.
ClockEnd run_clock_in(rodev::RealTerminal& terminal, std::unique_ptr<rodev::SystemClock> clock,
                      const rodev::AudioSettings& audio_settings,
                      const std::vector<std::string>& arguments) {
  ClockEnd end;
  terminal.set_beeps(audio_settings.mode != rodev::SoundMode::off);
  std::unique_ptr<rodev::AudioDriver> audio = rodev::open_audio_driver(
      audio_settings, {rodev::alsa_device_opener(), rodev::open_pulse_device},
      [&terminal] { terminal.ring_bell_soon(); });
  std::unique_ptr<rodev::CommandProcessor> shell = rodev::make_user_shell(terminal.signal_pipe());
  rodev::RealRandom random;
  rodev::Platform platform{*clock, terminal, *audio, *shell, random};
  rodev::Console console(terminal);
  rodev::TunePlayer sound(terminal, *audio, console.keyboard());
  rodev::Program program{platform, console, sound, rodev::load_almanac_tables()};
  // A stopped clock must not leave a tone sounding.
  terminal.set_suspend_hook([&sound] { sound.stop_sound(); });
  try {
    rodev::start_up(program, rodev::command_text_from_arguments(arguments));
  } catch (...) {
    end = end_of_current_exception();
  }
  terminal.set_suspend_hook({});
  sound.stop_sound();
  // Show the last screen ("*Break*", the farewell) before the terminal is given back; not
  // after a signal from outside, which ends the clock where it stands.
  if (end.reason.empty() && (end.signal_number == 0 || end.signal_number == SIGINT)) {
    try {
      console.present();
    } catch (const rodev::ProgramEnding&) {
    }
  }
  return end;
}

// Runs the full-screen clock; returns the exit status, or ends the process by a signal.
int run_clock(const std::vector<std::string>& arguments) {
  // A setting that cannot be read is refused before the screen is taken.
  rodev::Result<std::unique_ptr<rodev::SystemClock>> opened_clock = rodev::open_real_clock();
  if (!opened_clock) {
    std::fprintf(stderr, "rodev-ezavu: %s\n", opened_clock.reason().c_str());
    return 2;
  }
  const rodev::Result<rodev::AudioSettings> audio_settings =
      rodev::audio_settings_from_environment();
  if (!audio_settings) {
    std::fprintf(stderr, "rodev-ezavu: %s\n", audio_settings.reason().c_str());
    return 2;
  }
  ClockEnd end;
  try {
    rodev::Result<std::unique_ptr<rodev::RealTerminal>> opened = rodev::open_real_terminal();
    if (!opened) {
      std::fprintf(stderr, "rodev-ezavu: %s\n", opened.reason().c_str());
      return 2;
    }
    end = run_clock_in(*opened.value(), std::move(opened_clock.value()), audio_settings.value(),
                       arguments);
  } catch (...) {
    // Ended while waiting for the terminal's foreground (nothing was drawn), or a failure while
    // the clock's parts were built (the terminal is already given back).
    end = end_of_current_exception();
  }
  if (!end.reason.empty()) std::fprintf(stderr, "rodev-ezavu: %s\n", end.reason.c_str());
  if (end.signal_number != 0) rodev::end_by_signal(end.signal_number);
  return end.status;
}

// True when `option` stands anywhere among the arguments.
bool given(const std::vector<std::string>& arguments, const char* option) {
  for (const std::string& argument : arguments) {
    if (argument == option) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (given(arguments, "--help") || given(arguments, "-h")) {
    std::fputs(usage_text, stdout);
    return 0;
  }
  if (given(arguments, "--version")) {
    std::fputs(version_text, stdout);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--almanac") {
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Both modes read the machine's clock; the setting matters only for setting it.
    const rodev::ClockReading now = rodev::open_clock(rodev::ClockMode::system)->read();
    // Streams only here: the full-screen clock never sets up the stream library's locale,
    // which keeps its resident memory small.
    std::ostringstream out, err;
    const int status = rodev::run_almanac_command(rest, now, out, err);
    std::fputs(out.str().c_str(), stdout);
    std::fputs(err.str().c_str(), stderr);
    return status;
  }
  return run_clock(arguments);
}
