// KESTRA4P: writes the graphics screen to a PCX file (picture_programs.h).
#include "picture/picture_programs.h"

int main(int argc, char** argv) { return picture::PcxCaptureMain(argc, argv); }
