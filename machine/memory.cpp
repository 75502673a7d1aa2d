// Shared machine memory: attaching to the host's block, or making a private
// one when the process runs without a host.  Rests on memfd and mmap; on
// attaching to a host's block the program also announces itself on the
// console connection (console.h), when there is one.
#include "machine/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "machine/console.h"

namespace machine {
namespace {

MachineMemory* memory = nullptr;

MachineMemory* MapPrivate() {
  void* block = mmap(nullptr, sizeof(MachineMemory), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) std::abort();
  auto* result = static_cast<MachineMemory*>(block);
  result->magic = kMachineMagic;
  result->version = kMachineVersion;
  result->size = sizeof(MachineMemory);
  result->video.mode = kModeText;
  result->video.text_foreground = 7;
  return result;
}

// The host's block, when the environment names a descriptor that maps a block
// of our layout; nullptr otherwise.
MachineMemory* MapInherited() {
  int fd = InheritedDescriptor(kMemoryFdVariable);
  if (fd < 0) return nullptr;
  void* block = mmap(nullptr, sizeof(MachineMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (block == MAP_FAILED) return nullptr;
  auto* result = static_cast<MachineMemory*>(block);
  if (result->magic != kMachineMagic || result->version != kMachineVersion ||
      result->size != sizeof(MachineMemory)) {
    munmap(block, sizeof(MachineMemory));
    return nullptr;
  }
  return result;
}

}  // namespace

int InheritedDescriptor(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 65535) return -1;
  return static_cast<int>(fd);
}

MachineMemory& Memory() {
  if (memory == nullptr) {
    memory = MapInherited();
    if (memory != nullptr) {
      ConsoleAttached();
    } else {
      memory = MapPrivate();
    }
  }
  return *memory;
}

int CreateSharedMemory() {
  int fd = memfd_create("kestra-machine", 0);
  if (fd < 0) return -1;
  if (ftruncate(fd, sizeof(MachineMemory)) != 0) {
    close(fd);
    return -1;
  }
  void* block = mmap(nullptr, sizeof(MachineMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (block == MAP_FAILED) {
    close(fd);
    return -1;
  }
  if (memory != nullptr) munmap(memory, sizeof(MachineMemory));
  memory = static_cast<MachineMemory*>(block);
  memory->magic = kMachineMagic;
  memory->version = kMachineVersion;
  memory->size = sizeof(MachineMemory);
  memory->video.mode = kModeText;
  memory->video.text_foreground = 7;
  return fd;
}

void ResetMemoryForTesting() {
  if (memory != nullptr) munmap(memory, sizeof(MachineMemory));
  memory = MapPrivate();
}

void NoteVideoChange() { ++Memory().video.change_counter; }

}  // namespace machine
