#pragma once

#include <string>

// What the system reports of its memory and processor, for the
// information boxes.
struct SystemMemory {
    unsigned long freeGlobal = 0;     // bytes the system can still give
    unsigned long largestGlobal = 0;  // the largest of them in one piece
    unsigned long freeLocal = 0;      // bytes free in the program's own heap
    unsigned long largestLocal = 0;
};
SystemMemory QuerySystemMemory();
// The processor's name as the system gives it.
std::string ProcessorName();
