// The shared library is made of the game archives alone.
