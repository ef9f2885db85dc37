// Unité vide : la bibliothèque existe avant ses sources.
