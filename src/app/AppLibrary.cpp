// Anchors the app library; the app's parts live in the folders beside this one.
