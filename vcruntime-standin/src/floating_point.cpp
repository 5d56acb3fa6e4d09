// The compiler refers to _fltused from every module that uses floating point.
extern "C" int _fltused = 0x9875;
