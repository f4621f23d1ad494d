// Returns twice its argument; C linkage keeps the exported name unmangled for lookup.
extern "C" __attribute__((visibility("default"))) int dynlib_test_twice(int v) { return 2 * v; }
