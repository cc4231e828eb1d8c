// trnk: the sewer network model. It takes no arguments: it reads trnk.in and
// writes trnk.out in the current folder, and its exit status is 0 only when
// the report was written.
#include "sewermodel/trnk.h"

int main() { return trnk::trnkmain("."); }
