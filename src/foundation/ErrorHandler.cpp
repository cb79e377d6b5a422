#include "foundation/ErrorHandler.h"

// Nothing is captured yet: the log listener, its ignore list and the report routine come with
// the error capture itself.
void ErrorHandler::Init() {}
