#include "estimation/databases.h"
#include "core/project.h"
