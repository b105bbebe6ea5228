# The game's folders below src/, written once: the game library, the game tests and the
# layering check all read this list. A new folder is added here and nowhere else.
set(BRACKENHOLT_GAME_FOLDERS state flow arena abilities pickups effects progression ui settings controls audio devtools)
