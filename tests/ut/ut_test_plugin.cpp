// A plug-in with one known entry point, loaded by the dynamic-library tests.
extern "C" int utTestPluginAnswer()
{
    return 42;
}
