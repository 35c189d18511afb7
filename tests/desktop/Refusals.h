#pragma once
// The beeps of refused keys and texts the kit's boxes have sounded in the
// tests so far.
inline int RefusalBeeps = 0;
