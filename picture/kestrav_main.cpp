// KESTRAV: shows a PCX file (picture_programs.h).
#include "picture/picture_programs.h"

int main(int argc, char** argv) { return picture::PcxViewMain(argc, argv); }
