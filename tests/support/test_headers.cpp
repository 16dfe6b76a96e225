// Nothing of its own: the target built from it holds the precompiled headers every test executable reuses.
