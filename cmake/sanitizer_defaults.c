/* The options every program of the address-sanitised builds starts with; the environment's
 * own (LSAN_OPTIONS, ASAN_OPTIONS) come after them and win.
 *
 * The leak checker learns of the thread-local blocks of libraries loaded late (the GL driver
 * and its LLVM) through its __tls_get_addr hook. This compiler's runtime takes any such block
 * that starts 16 bytes into a page for one of glibc 2.19 and reads a start and a size from the
 * 16 bytes before it, which are the allocator's own header: the scan of that range crashes the
 * checker at exit ("Tracer caught signal 11"), however clean the run was. A thread's first
 * small block often starts just there, so a run whose rasteriser threads touched the driver's
 * thread-locals met it now and then, more often on a busy machine. Without the hook, stacks,
 * the heap and the thread-local blocks of the libraries loaded at start are scanned as before;
 * only the late-loaded libraries' thread-local blocks are not (what only they hold would be
 * reported, never hidden). */
__attribute__((visibility("default"), used)) const char* __lsan_default_options(void) {
    return "intercept_tls_get_addr=0";
}
