#pragma once

// Builds the seven description lists; a failure is shown, owned by the
// window with the focus. 1 on success, 0 after a failure.
int InitDescLists();
