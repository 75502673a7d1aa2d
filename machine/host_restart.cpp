// Restarting under a console host: execv of the host beside our executable.
#include "machine/host_restart.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace machine {
namespace {

// The directory of this process's executable ("" when it cannot be read).
std::string ExecutableDirectory() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return "";
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::string RestartUnderHost(std::string_view program, std::span<const std::string> arguments) {
  std::string host = ExecutableDirectory() + "/kestra";
  std::vector<std::string> words = {host, "--", std::string(program)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(host.c_str(), argv.data());
  return host;
}

}  // namespace machine
