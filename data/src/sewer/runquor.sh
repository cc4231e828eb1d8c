#!/bin/sh
# Runs the two sewer models in the current folder (TARVEN's work folder):
# the inside-battery-limit model on isbl.in, when one is installed as the
# program "isbl" in TARVEN's program folder, then TRNK on trnk.in. TARVEN
# names its program folder in TARVEN_APPFOLDER (ending with "/").
if [ -z "$TARVEN_APPFOLDER" ]; then
    echo "runquor.sh: TARVEN_APPFOLDER is not set" >&2
    exit 2
fi
if [ -x "${TARVEN_APPFOLDER}isbl" ]; then
    "${TARVEN_APPFOLDER}isbl"
else
    echo "No inside-battery-limit model is installed (no program isbl in ${TARVEN_APPFOLDER})." > isbl.out
fi
exec "${TARVEN_APPFOLDER}trnk"
