;;; nb_arx_solidedge: the faces at a picked edge (or face) copied to model
;;; space with their edges: ((face (edge ...) face (edge ...))).
;;; Run from the repository root: ./nb host examples/solidedge.lsp

(command "_.BOX" '(0 0 0) '(10 20 5))
(setq box (entlast))

;; The edge between the top and the front face: two faces of four edges.
(queue-answers "5,0,5")
(setq groups (car (nb_arx_solidedge)))
(princ "\nAt the edge: ")
(princ (/ (length groups) 2))
(princ " faces, with ")
(princ (length (cadr groups)))
(princ " and ")
(princ (length (nth 3 groups)))
(princ " edges")

;; Named by a point from LISP inside the top face: one face.
(princ "\nInside the top face: ")
(prin1 (nb_arx_solidedge (list box '(5.0 10.0 5.0))))

;; A line has no face: an empty list. Esc: nil.
(command "_.LINE" '(0 30 0) '(10 30 0) "")
(queue-answers "5,30,0")
(setq none (nb_arx_solidedge))
(princ "\nA line: ")
(prin1 none)
(queue-answers "<Esc>")
(setq cancelled (nb_arx_solidedge))
(princ "\nCancelled: ")
(prin1 cancelled)
(princ "\n")
(princ)
