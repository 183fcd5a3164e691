#pragma once

// Copies string `id` of the string table into `buffer` (at most size - 1
// characters and a NUL) and returns the number of characters copied; 0
// when the table has no such string.
int LoadString(int id, char* buffer, int size);
