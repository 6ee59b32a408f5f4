#pragma once
// Runs the clearway binary as a tool would: its stdout, its stderr and its exit code.

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace clearway_test {

struct CommandRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit code; -1 when the process did not exit normally
};

// `args` go to a shell after the binary's path; `env` before it (e.g. "env -u DISPLAY"). Each
// test has a stderr file of its own: ctest runs them side by side.
inline CommandRun RunClearway(const std::string& args, const std::string& env = "") {
  const std::string errFile = "/tmp/clearway-cmd-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".err";
  const std::string command = env + " " + CLEARWAY_BINARY + " " + args + " 2>" + errFile;
  CommandRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = fopen(errFile.c_str(), "r")) {
    for (int c; (c = fgetc(err)) != EOF;) r.err.push_back(static_cast<char>(c));
    fclose(err);
  }
  std::remove(errFile.c_str());
  return r;
}

inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The event lines of `clearway run`'s stdout; a line that is not a JSON object fails the test and
// is left out.
inline std::vector<nlohmann::json> EventsOf(const std::string& out) {
  std::vector<nlohmann::json> events;
  for (const std::string& line : LinesOf(out)) {
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(e.is_object()) << line;
    if (e.is_object()) events.push_back(std::move(e));
  }
  return events;
}

}  // namespace clearway_test
