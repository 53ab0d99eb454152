// A library under an engine's name that exports none of an engine's entry points.

extern "C" int velmNotAnEngine() {
    return 0;
}
