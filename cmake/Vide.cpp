// Unité vide : une bibliothèque du cœur existe avant ses sources.
