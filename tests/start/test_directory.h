// The start tests' temporary directory: the shared one, named kestra-start.
#pragma once

#include "tests/support/test_directory.h"

namespace start_test {

struct TestDirectory : kestra_test::TestDirectory {
  TestDirectory() : kestra_test::TestDirectory("kestra-start") {}
};

}  // namespace start_test
