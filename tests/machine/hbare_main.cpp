// The hand-over benchmark's reference: a program that does nothing, linked
// statically, to time a bare exec beside the real one.
int main() { return 0; }
