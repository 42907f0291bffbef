/* A library with a thread-local of its own, loaded late (as the GL driver is) by the leak
 * checker's exit test. */
__thread long zelm_module_local[2];

long* zelm_module_local_of_this_thread(void) { return zelm_module_local; }
