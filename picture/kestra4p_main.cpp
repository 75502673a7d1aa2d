// KESTRA4P: writes the graphics screen to a PCX file.
int main() { return 0; }
