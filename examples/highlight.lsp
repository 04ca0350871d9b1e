;;; nb_arx_highlight and nb_arx_unhighlight: a whole entity drawn
;;; highlighted and then normally again. Both give nil.
;;; Run from the repository root: ./nb host examples/highlight.lsp

(command "_.BOX" '(0 0 0) '(10 20 5))
(setq box (entlast))

(princ "\nhighlight: ")
(prin1 (nb_arx_highlight box))
(princ "\nunhighlight: ")
(prin1 (nb_arx_unhighlight box))
(princ "\nno argument, nothing changes: ")
(prin1 (nb_arx_highlight))
(princ "\n")
(princ)
