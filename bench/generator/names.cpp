#include "bench/generator/names.h"

#include <cctype>

namespace plindo::gen {

const std::vector<std::string>& AppTopics() {
  static const std::vector<std::string> topics = {
      "motor",  "sensor",  "menu",   "display", "comms", "clock", "power",   "led",
      "button", "logger",  "config", "boot",    "flash", "rtc",   "can",     "usb",
      "relay",  "alarm",   "fan",    "heater",  "valve", "pump",  "encoder", "servo",
      "buzzer", "battery", "modbus", "gps",     "radio", "audio", "touch",   "scale",
      "keypad", "lcd",     "uart",   "spi",     "adc",   "pwm",   "eeprom",  "timer"};
  return topics;
}

const std::vector<std::string>& LibraryTopics() {
  static const std::vector<std::string> topics = {"math", "delay", "crc", "fifo", "text", "bits"};
  return topics;
}

const std::vector<std::string>& MacroTopics() {
  static const std::vector<std::string> topics = {"io",   "flow", "math",   "bits",
                                                  "wait", "bus",  "timing", "misc"};
  return topics;
}

const std::vector<std::string>& Verbs() {
  static const std::vector<std::string> verbs = {
      "init",  "read",   "write", "update", "check", "send", "get",  "set",
      "clear", "start",  "stop",  "scan",   "calc",  "poll", "load", "save",
      "reset", "handle", "wait",  "format", "parse", "test", "sync", "apply"};
  return verbs;
}

const std::vector<std::string>& Nouns() {
  static const std::vector<std::string> nouns = {
      "speed", "byte",  "buffer", "flags",  "state", "count",  "value", "table",
      "mode",  "level", "status", "timer",  "frame", "crc",    "digit", "key",
      "page",  "word",  "limit",  "offset", "input", "output", "event", "queue"};
  return nouns;
}

const std::vector<std::string>& Remarks() {
  static const std::vector<std::string> remarks = {"save the working register",
                                                   "clear the flag before leaving",
                                                   "reload the counter",
                                                   "wait for the bus to settle",
                                                   "check for an overflow",
                                                   "select the next channel",
                                                   "keep the result in tmp0",
                                                   "one more pass if not done",
                                                   "scale the reading",
                                                   "high byte first",
                                                   "the carry holds the sign",
                                                   "no change: leave it",
                                                   "acknowledge the request",
                                                   "update the shadow copy",
                                                   "mask off the unused bits",
                                                   "round towards zero",
                                                   "ignore a reading while busy",
                                                   "start over after a reset",
                                                   "W holds the index",
                                                   "limit to the table size",
                                                   "debounce: three equal samples",
                                                   "the timer runs at 1 MHz",
                                                   "count down to zero",
                                                   "store for the next call"};
  return remarks;
}

const std::vector<std::string>& LocalSuffixes() {
  static const std::vector<std::string> suffixes = {"loop",  "next", "skip", "done",
                                                    "again", "wait", "out",  "retry"};
  return suffixes;
}

std::string NameBook::Claim(const std::string& base) {
  if (used_.insert(base).second) return base;
  for (int n = 2;; ++n) {
    std::string name = base + std::to_string(n);
    if (used_.insert(name).second) return name;
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ByteLiteral(Random& random) {
  int value = random.Below(256);
  switch (random.Below(4)) {
    case 0: {
      std::string bits = "b'";
      for (int bit = 7; bit >= 0; --bit) bits += ((value >> bit) & 1) ? '1' : '0';
      return bits + "'";
    }
    case 1:
      return "d'" + std::to_string(value) + "'";
    default: {
      static const char kHex[] = "0123456789abcdef";
      return std::string("0x") + kHex[value >> 4] + kHex[value & 15];
    }
  }
}

}  // namespace plindo::gen
