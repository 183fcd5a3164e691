#pragma once

// The buttons every dialog may have. Their ids are also the results that
// message boxes give for them.
enum : int { IDOK = 1, IDCANCEL = 2 };
