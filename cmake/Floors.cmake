# The floors of src/: every folder is one static library and includes only
# folders on a lower floor. An entry is <folder>:<level>, the level being the
# floor times ten plus the folder's place on it; folders of one level may not
# include each other. Folders that do not exist yet stand here already, so
# that they are checked from their first line.
set(TARVEN_FLOORS
  platform:11 core:12
  properties:21 unifac:22 estimation:23
  transfer:30
  engine:40
  collection:51 treatment:52 livestock:53
  session:60
  unitinput:71 sheet:72 reports:73 compoundtools:73 analysis:73 guidance:73 exchange:74
  app:80)
# Folders that stand apart from the floors: <folder>:<the folders it may include,
# separated by "+">. No other folder may include them.
set(TARVEN_FLOORS_APART
  sewermodel:core)
