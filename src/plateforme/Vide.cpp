// Unité vide : la bibliothèque existe avant ses services.
