// KESTRA: the start command and console host.
int main() { return 0; }
