// KESTRAV: shows a PCX file.
#include <cstdio>
int main(int argc, char**) {
  if (argc < 2) return 1;
  return 0;
}
